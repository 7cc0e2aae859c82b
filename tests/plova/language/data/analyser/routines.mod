MODULE routines
VAR int shared = 1

PROC main()
    IF shared > 0 THEN
        WHILE shared < 10 DO
            shared := shared + 1
            IF shared = 5 THEN
                BREAK
            ENDIF
        ENDWHILE
    ELSE
        WAIT 1
    ENDIF
ENDPROC

GLOBAL PROC publish()
    MoveJ p10,v1000,z50,tool0
ENDPROC

LOCAL TRAP onAlarm
    shared := 0
ENDTRAP

TRAP onStop
ENDTRAP

proc lowercase()
endproc

PROC twice()
ENDPROC
GLOBAL TRAP twice
    // the later routine of a name wins
ENDTRAP

PROC ()
PROC bad name()
ENDPROC
// PROC hidden()

PROC unfinished()
    MoveL p20,v500,fine,tool0
PROC swallowed()
    WaitTime 1
