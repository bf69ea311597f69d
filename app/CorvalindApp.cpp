#include "CorvalindApp.h"

#include "look/Theme.h"
#include "shell/AppShell.h"

#include <QApplication>
#include <QLocale>
#include <QVBoxLayout>

namespace briefing {

CorvalindApp::CorvalindApp(AppServices services, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("corvalind-app"));
    setWindowTitle(QStringLiteral("Corvalind"));
    // The toolkit's own texts stay in US English; the app's texts follow its language.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // Where Qt lays text out with no widget's font (every line edit does so once as it is
    // made, and tooltips and menus always), the app's face, not the desktop's default: it
    // is never loaded for nothing, and Japanese there is drawn in the Japanese face.
    QApplication::setFont(theme::baseFont());
    theme::applyTo(*this);
    setMinimumSize(theme::minimumWindowSize);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    shell_ = new AppShell(services, this);
    layout->addWidget(shell_);
    // Focus given to the app goes to a control of the page on screen.
    setFocusProxy(shell_);
}

CorvalindApp::~CorvalindApp() = default;

} // namespace briefing
