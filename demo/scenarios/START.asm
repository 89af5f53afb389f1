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

; The night sky, whole-screen.
night:
        LOADPIC v:1 "NIGHT"
        TRANS b:0 v:1 v:0 v:0 v:800 v:600 v:0 v:0 v:0
        TIMER v:2000
        WAITTIMER
        RETURN
