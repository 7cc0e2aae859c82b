VAR int a = 1
PERS bool b = false

