! Hilfsroutinen — 辅助
PROC helper()
    Wait 0.5;
ENDPROC
