#pragma once

// Real input for tests on the X server: key presses and clicks through the XTest extension
// (xdotool), and the window manager's activation of a window.

#include <QGuiApplication>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace songrove::testing {

// Why real input cannot be sent here (no X server, or no xdotool); null when it can. A test
// skips with it: QSKIP(whyNoRealInput()).
inline const char *whyNoRealInput()
{
    if (QGuiApplication::platformName() != u"xcb")
        return "real key presses need the X server";
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        return "xdotool is not installed (scripts/install-deps.sh installs it)";
    return nullptr;
}

inline void xdotool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    QVERIFY2(tool.waitForFinished(10000), "xdotool did not finish");
    QCOMPARE(tool.exitCode(), 0);
}

// Keys as xdotool names them ("Escape", "ctrl+shift+F11", "Tab Tab").
inline void pressKeys(const QString &keys)
{
    QStringList arguments{QStringLiteral("key"), QStringLiteral("--clearmodifiers")};
    arguments += keys.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    xdotool(arguments);
}

inline void clickAt(const QPoint &global)
{
    xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
             QStringLiteral("click"), QStringLiteral("1")});
}

// The window manager's activation of `window`, as a click on its title would give it.
inline void activateByWindowManager(QWidget *window)
{
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"),
             QString::number(window->winId())});
    QTRY_VERIFY(window->isActiveWindow());
}

// An X property of a window as xprop prints it ("" when it has none).
inline QString windowProperty(QWidget *window, const QString &property)
{
    QProcess tool;
    tool.start(QStringLiteral("xprop"),
               {QStringLiteral("-id"), QString::number(window->winId()), property});
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

} // namespace songrove::testing
