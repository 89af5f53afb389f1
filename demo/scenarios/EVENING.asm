; Evening: the hills with the keeper standing on them, and a message tells
; what she does; then a panel asks whether to light the lanterns, and the
; player answers by clicking one of its two buttons, the click regions 0
; (yes) and 1 (no), and the chime of slot 8 answers. Variable 20 enables both regions; variable 21 receives
; the one chosen.

        LOADPIC v:1 "EVENING"
        LOADPIC v:2 "KEEPER"
        TRANS b:1 v:2 v:0 v:0 v:160 v:240 v:1 v:500 v:300
        TRANS b:0 v:1 v:0 v:0 v:800 v:600 v:0 v:0 v:0

; Message window 0: its frame with its hit mask and the sheet of its menu
; button (skip and auto have sheets of their own), its place at the foot of
; the screen, one message ("At dusk the keeper climbs the hill.") that the
; keeper's voice speaks, a click, and it closes.
; English text runs are letters each marked by 0x7F.
        WINIMAGES b:0 b:0 "MSGWIN" "msg_s.PXD" "m_menu.px3"
        MOVEWIN b:0 v:40 v:455 v:0 v:0 b:0
        WINOPEN b:0
        VOICE "KEEPER.ogg"
        VOICEPLAY b:1
        MSG b:0 "\xFF\x7FA\x7Ft\x7F \x7Fd\x7Fu\x7Fs\x7Fk\x7F \x7Ft\x7Fh\x7Fe\x7F \x7Fk\x7Fe\x7Fe\x7Fp\x7Fe\x7Fr\x7F \x7Fc\x7Fl\x7Fi\x7Fm\x7Fb\x7Fs\x7F \x7Ft\x7Fh\x7Fe\x7F \x7Fh\x7Fi\x7Fl\x7Fl\x7F.\0"
        WAITCLICK b:1 v:0
        WINCLOSE b:0

        LOADPIC v:3 "ASK"
        TRANS b:1 v:3 v:0 v:0 v:600 v:160 v:0 v:100 v:40
        LET w:20 v:1
        REGION b:0 v:220 v:124 v:360 v:172 b:1 w:20 b:0x50 b:0x50 b:0x20
        REGION b:1 v:440 v:124 v:580 v:172 b:1 w:20 b:0x50 b:0x50 b:0x20
        WAITREGION w:21 w:22 b:2 b:2
        SEPLAY v:40 v:0
        RETSCN
