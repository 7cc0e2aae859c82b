MODULE MOD_UTIL
! Hilfsroutinen — 辅助
PROC helper()
    WaitTime 0.5;
ENDPROC

ENDMODULE