.SEGMENT "HEADER"
  .BYTE "NES", $1A
  .BYTE 16          ; 16 x 16 KB PRG
  .BYTE 0           ; CHR RAM
  .BYTE $12, $00    ; mapper 1, battery
  .BYTE 0,0,0,0,0,0,0,0
