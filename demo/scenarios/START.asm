; The demo game. Layer 0 is the screen; pictures are loaded into layer 1
; (whole scenes) and layer 2 (figures) and copied onto it.

        LOADPIC v:0 "TITLE"
        SHOWLAYER v:0 v:0 v:0
        TIMER v:2000
        WAITTIMER

        CALLSCN "EVENING"
        GOSUB @night

        LOADPIC v:1 "THEEND"
        TRANS b:0 v:1 v:0 v:0 v:800 v:600 v:0 v:0 v:0
        TIMER v:2000
        WAITTIMER
        END

; The night sky, and three lanterns rising across it: variable 10 and 11
; hold the position of the next one, variable 12 counts them.
night:
        LOADPIC v:1 "NIGHT"
        TRANS b:0 v:1 v:0 v:0 v:800 v:600 v:0 v:0 v:0
        LOADPIC v:2 "LAMP"
        LET w:10 v:150
        LET w:11 v:300
        LET w:12 v:0
lantern:
        TRANS b:1 v:2 v:0 v:0 v:24 v:40 v:0 v:$10 v:$11
        CALC w:10 b:0 v:$10 b:0 v:230 b:255
        CALC w:11 b:0 v:$11 b:1 v:50 b:255
        INC w:12
        IF v:$12 b:1 v:3 b:0 @lantern
        TIMER v:2000
        WAITTIMER
        RETURN
