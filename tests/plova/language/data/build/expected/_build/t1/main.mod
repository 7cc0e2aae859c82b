MODULE MOD_MAIN
PROC main()
    MoveJ home,v100,fine,tool0;
    helper;
ENDPROC
ENDMODULE