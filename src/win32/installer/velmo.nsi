; The Velmo installer for Windows, built on Debian with NSIS (makensis),
; by scripts/build-windows.sh:
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.4.0 -DSTAGE=FOLDER -DICON=FILE.ico
;            -DOUTFILE=FILE.exe velmo.nsi
; STAGE holds velmo.exe, velmo-launch.exe, readme.txt, the tune and, when
; there are, LICENSE.txt and the licences' texts in LICENSES\.
;
; A per-user installation, no administrator needed: the program goes to
; %LOCALAPPDATA%\Programs\Velmo, the Start-menu entry runs velmo-launch.exe,
; which starts the game in the game folder %LOCALAPPDATA%\Velmo (made on the
; first start, with the tune copied into it). The uninstaller removes the
; program and its entries; the game folder with the player's records, and
; the window position in the registry, stay.

; A 64-bit installer for the 64-bit game.
Target amd64-unicode
!include "MUI2.nsh"

!ifndef VERSION
  !error "VERSION is not defined"
!endif

Name "Velmo"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Velmo"
InstallDirRegKey HKCU "Software\Velmo" "InstallDir"
SetCompressor /SOLID lzma
BrandingText "Velmo ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "Velmo"
VIAddVersionKey /LANG=0 "FileDescription" "Velmo installer"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "CompanyName" "Velmo"
VIAddVersionKey /LANG=0 "LegalCopyright" "Velmo"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\velmo-launch.exe"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\readme.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro MUI_LANGUAGE "English"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmo"

Section "Velmo"
  SetOutPath "$INSTDIR"
  File "${STAGE}\velmo.exe"
  File "${STAGE}\velmo-launch.exe"
  File "${STAGE}\readme.txt"
  File "${STAGE}\*.mid"
  !if /FileExists "${STAGE}\LICENSE.txt"
    File "${STAGE}\LICENSE.txt"
  !endif
  !if /FileExists "${STAGE}\LICENSES\*.txt"
    SetOutPath "$INSTDIR\LICENSES"
    File "${STAGE}\LICENSES\*.txt"
    SetOutPath "$INSTDIR"
  !endif
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "$SMPROGRAMS\Velmo"
  CreateShortCut "$SMPROGRAMS\Velmo\Velmo.lnk" "$INSTDIR\velmo-launch.exe" "" "$INSTDIR\velmo.exe" 0
  CreateShortCut "$SMPROGRAMS\Velmo\Velmo 説明書.lnk" "$INSTDIR\readme.txt"
  CreateShortCut "$SMPROGRAMS\Velmo\Velmo のアンインストール.lnk" "$INSTDIR\uninstall.exe"

  WriteRegStr HKCU "Software\Velmo" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Velmo"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Velmo"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\velmo.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$INSTDIR\velmo.exe"
  Delete "$INSTDIR\velmo-launch.exe"
  Delete "$INSTDIR\readme.txt"
  Delete "$INSTDIR\*.mid"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\LICENSES\*.txt"
  RMDir "$INSTDIR\LICENSES"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Velmo\Velmo.lnk"
  Delete "$SMPROGRAMS\Velmo\Velmo 説明書.lnk"
  Delete "$SMPROGRAMS\Velmo\Velmo のアンインストール.lnk"
  RMDir "$SMPROGRAMS\Velmo"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Velmo"
SectionEnd
