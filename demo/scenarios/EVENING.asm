; Evening: the hills with the keeper standing on them; a panel asks whether
; to light the lanterns, and the player answers by clicking one of its two
; buttons, the click regions 0 (yes) and 1 (no). Variable 20 enables both
; regions; variable 21 receives the one chosen.

        LOADPIC v:1 "EVENING"
        LOADPIC v:2 "KEEPER"
        TRANS b:1 v:2 v:0 v:0 v:160 v:240 v:1 v:500 v:300
        TRANS b:0 v:1 v:0 v:0 v:800 v:600 v:0 v:0 v:0
        LOADPIC v:3 "ASK"
        TRANS b:1 v:3 v:0 v:0 v:600 v:160 v:0 v:100 v:40
        LET w:20 v:1
        REGION b:0 v:220 v:124 v:360 v:172 b:1 w:20 b:0x50 b:0x50 b:0x20
        REGION b:1 v:440 v:124 v:580 v:172 b:1 w:20 b:0x50 b:0x50 b:0x20
        WAITREGION w:21 w:22 b:2 b:2
        RETSCN
