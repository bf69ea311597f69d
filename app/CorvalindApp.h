#pragma once

#include "support/AppServices.h"

#include <QWidget>

namespace briefing {

class AppShell;

// The root of the window's content: fixes the title and the look, and shows one shell.
class CorvalindApp : public QWidget {
    Q_OBJECT
public:
    explicit CorvalindApp(AppServices services, QWidget* parent = nullptr);
    ~CorvalindApp() override;

    AppShell& shell() const { return *shell_; }

private:
    AppShell* shell_;
};

} // namespace briefing
