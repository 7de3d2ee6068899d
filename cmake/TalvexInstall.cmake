# What `cmake --install` puts under the prefix: the program and the tools a
# workshop runs (bin/), the copy of Qt's Spanish translation the program
# falls back on (share/talvex/translations/), the desktop file and the icon.
# The program's own texts (Idioma.ES, TALVEX.rtf) are built into it and
# written into the data folder as it starts: nothing else is read at run time.
# The layout is fixed (bin/ beside share/): the program finds the copy of the
# translation as ../share/talvex/translations from its own folder.
install(TARGETS talvex talvex-init talvex-demo RUNTIME DESTINATION bin)

# Debian's qt6-translations-l10n is not a dependency of the Qt libraries the
# program runs on; the copy taken from the Qt it was built with keeps Qt's
# dialogs and buttons in Spanish where that package is missing.  The system's
# file, when present, is loaded first (controls/runtime/Application.h).
set(TALVEX_QT_ES "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}/qtbase_es.qm")
if(EXISTS "${TALVEX_QT_ES}")
  install(FILES "${TALVEX_QT_ES}" DESTINATION share/talvex/translations)
else()
  message(STATUS "qtbase_es.qm not found (qt6-translations-l10n): not installed with the program")
endif()

install(FILES resources/talvex.desktop DESTINATION share/applications)
foreach(_lado 16 24 32 48 64 128 256)
  install(FILES resources/icons/talvex-${_lado}.png DESTINATION share/icons/hicolor/${_lado}x${_lado}/apps
          RENAME talvex.png)
endforeach()
install(FILES resources/icons/talvex.svg DESTINATION share/icons/hicolor/scalable/apps)
