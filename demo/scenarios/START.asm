; The demo game. Layer 0 is the screen; whole scenes are put together on
; layer 1 and copied onto it; layer 2 holds the figures.

; What the information page of the system menu reveals: entry 1 met and
; known (flags 401 and 201), entry 2 only met (402), entry 3 only heard of
; (203), the names of entries 1 and 2 (301, 302) and the notes of entry 1 (330).
        FLAGOP w:401 b:1
        FLAGOP w:201 b:1
        FLAGOP w:402 b:1
        FLAGOP w:203 b:1
        FLAGOP w:301 b:1
        FLAGOP w:302 b:1
        FLAGOP w:330 b:1

; The evening's music, looping under the title and the evening; the chime
; that answers a button waits in sound-effect slot 8.
        BGM "EVENING.ogg" b:0
        SELOAD "CHIME.WAV" v:8

; The title, until the player clicks.
        LOADPIC v:0 "TITLE"
        SHOWLAYER v:0 v:0 v:0
        WAITCLICK b:0 v:0

; The evening asks its question; variable 21 holds the region chosen.
        CALLSCN "EVENING"
        IF v:$21 b:0 v:0 b:0 @lit
        GOSUB @night
        GOTO @end
lit:
        GOSUB @night
        GOSUB @lanterns

; The end card in silence, until the player clicks: its star lights up
; (animation 0 from the sheet in layer 4, frame number into variable 13) and
; a line counts the lanterns of variable 12 in cream on the black. Then the
; farewell movie plays over it (a click stops it) before the game ends.
end:
        BGMSTOP
        LOADPIC v:1 "THEEND"
        TRANS b:0 v:1 v:0 v:0 v:800 v:600 v:0 v:0 v:0
        ANIMLOAD v:4 "STAR"
        ANIMSTART v:0 v:0 v:0 v:13
        ANIMUNLOAD
        ANIMPLAY b:0 v:0 v:0
        DRAWTEXT v:0 v:330 v:420 b:1 b:0xF0 b:0xE0 b:0xB0 b:10 w:12 b:1 b:0 b:1 b:255 t"\x7F \x7FL\x7FA\x7FN\x7FT\x7FE\x7FR\x7FN\x7FS\x7F \x7FL\x7FI\x7FT" b:0
        WAITCLICK b:0 v:0
        MOVIE v:200 v:150 v:400 v:300 "FAREWELL"
        END

; The night sky with its own music.
night:
        BGM "NIGHT.ogg" b:0
        LOADPIC v:1 "NIGHT"
        TRANS b:0 v:1 v:0 v:0 v:800 v:600 v:0 v:0 v:0
        TIMER v:500
        WAITTIMER
        RETURN

; Three lanterns rise across the sky, one every 400 ms: variables 10 and 11
; hold the position of the next one, variable 12 counts them.
lanterns:
        LOADPIC v:2 "LAMP"
        LET w:10 v:150
        LET w:11 v:300
        LET w:12 v:0
lantern:
        TRANS b:1 v:2 v:0 v:0 v:24 v:40 v:0 v:$10 v:$11
        CALC w:10 b:0 v:$10 b:0 v:230 b:255
        CALC w:11 b:0 v:$11 b:1 v:50 b:255
        INC w:12
        TIMER v:400
        WAITTIMER
        IF v:$12 b:1 v:3 b:0 @lantern
        TIMER v:1000
        WAITTIMER
        RETURN
