# Finds Qt, QCoro6 and Qt6Keychain for Windows under CORVALIND_WINDOWS_QT_PREFIX, or
# stops the configuration with a message that names what is missing there.
set(windows_qt_prefix "${CORVALIND_WINDOWS_QT_PREFIX}")
set(windows_qt_wanted "Qt 6.4 or later built for Windows (Core, Gui, Widgets, Network), with QCoro6 0.8 or later (Core, Network) and Qt6Keychain built against it")
set(windows_qt_otherwise "Set CORVALIND_WINDOWS_QT_PREFIX to the prefix that holds them, or leave it empty to build Corvalind.exe against the test engine (preset windows).")

if(NOT IS_DIRECTORY "${windows_qt_prefix}")
  message(FATAL_ERROR "No Windows Qt: CORVALIND_WINDOWS_QT_PREFIX is \"${windows_qt_prefix}\", which is not a folder. "
    "This build needs ${windows_qt_wanted}. ${windows_qt_otherwise}")
endif()
if(CMAKE_CROSSCOMPILING AND NOT QT_HOST_PATH)
  message(FATAL_ERROR "No Qt host tools: a cross build with a Windows Qt needs QT_HOST_PATH, the prefix of this "
    "machine's Qt of the same version, whose moc and rcc it runs (the preset windows-qt gives /usr).")
endif()

# For a cross build the prefix is a root of its own; natively it is a prefix to search.
list(PREPEND CMAKE_FIND_ROOT_PATH "${windows_qt_prefix}")
list(PREPEND CMAKE_PREFIX_PATH "${windows_qt_prefix}")

find_package(Qt6 6.4 QUIET COMPONENTS Core Gui Widgets Network)
if(NOT Qt6_FOUND)
  message(FATAL_ERROR "No Windows Qt: Qt 6.4 or later for Windows (Core, Gui, Widgets, Network) is not under "
    "\"${windows_qt_prefix}\". This build needs ${windows_qt_wanted}. ${windows_qt_otherwise}")
endif()
find_package(QCoro6 0.8 QUIET COMPONENTS Core Network)
if(NOT QCoro6_FOUND)
  message(FATAL_ERROR "No QCoro6 for Windows under \"${windows_qt_prefix}\": the app and the cloud plugins need "
    "QCoro6 0.8 or later (Core, Network) built against that Qt.")
endif()
find_package(Qt6Keychain QUIET)
if(NOT Qt6Keychain_FOUND)
  message(FATAL_ERROR "No Qt6Keychain for Windows under \"${windows_qt_prefix}\": the authentication plugin "
    "keeps the signed-in reader in the Windows credential store through it.")
endif()
