; Evening: the hills, the keeper standing on them, and a caption panel.

        LOADPIC v:1 "EVENING"
        TRANS b:0 v:1 v:0 v:0 v:800 v:600 v:0 v:0 v:0
        LOADPIC v:2 "KEEPER"
        TRANS b:1 v:2 v:0 v:0 v:160 v:240 v:0 v:500 v:300
        LOADPIC v:3 "GLOW"
        TRANS b:1 v:3 v:0 v:0 v:600 v:120 v:0 v:100 v:40
        TIMER v:2500
        WAITTIMER
        RETSCN
