MODULE declarations
VAR int counter = 0
PERS double ratio = 1.5
CONST bool ready = true
GLOBAL VAR string label = "station"
LOCAL PERS int grid[3] = {1,2,3}
GLOBAL CONST int table[2][3] = {{1,2,3},{4,5,6}}
  int plain = 7  
VAR speed fast = v:{1000,100,5000,0,0}
VAR robtarget home = p:{{400,0,600},{1,0,0,0},0}{cfg 0,0,0,0,0,0,0,0}{EJ 0,0,0,0,0,0}
LOCAL VAR clock timer
GLOBAL VAR int broken
VAR num n = 1
VAR int tooShort[2] = {1}
SHARED VAR int wrongScope = 1
// VAR int ghost = 5

VAR int counter = 9

PROC main()
    VAR int late = 1
    counter := counter + 1
ENDPROC
VAR int between = 2
ENDMODULE
