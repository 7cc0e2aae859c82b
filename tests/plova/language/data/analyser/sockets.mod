MODULE sockets
SocketCreate("10.0.0.1",502,"early")
PROC connect()
    SocketCreate("127.0.0.1",5000,"link")
    socketcreate("127.0.0.1",5001,"lower")
    SocketCreate("127.0.0.1",5002,"link")
    SocketCreate(127.0.0.1,5003,"unquoted")
    // SocketCreate("127.0.0.1",5004,"commented")
    SocketClose("link")
ENDPROC
SocketCreate("127.0.0.1",5005,"between")
TRAP reconnect
    IF TRUE THEN
        SocketCreate("127.0.0.1",5006,"retry")
    ENDIF
ENDTRAP
