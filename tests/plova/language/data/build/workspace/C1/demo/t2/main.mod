PROC main()
    MoveL p1,v200,z10,gripper\WObj:=w_table;
ENDPROC