/*
 * Returns the shell's fixed authentication error texts, one literal per function, with no language
 * switch.
 */
#include "shell/ShellTexts.h"

namespace briefing {

QString alreadyRegisteredMessage()
{
    return QStringLiteral("このメールアドレスはすでに登録されています。ログインしてください。");
}

QString registerAgainMessage()
{
    return QStringLiteral("もう一度登録してください。");
}

QString openTheLinkMessage()
{
    return QStringLiteral("メール内の認証リンクを開いてから、もう一度確認してください。");
}

} // namespace briefing
