#pragma once

// What a page test needs to leave a picture of the page for a person to look at: a theme
// and, when asked, the Chinese texts while it lives, and a grab of a shown widget.

#include <mestra/thememanager.h>

#include <QApplication>
#include <QTranslator>
#include <QWidget>
#include <QtTest>

class ReviewLook
{
public:
    ReviewLook(const QString &theme, bool chinese)
    {
        m_ready = !chinese || m_translator.load(QStringLiteral(":/plova/language/plova_cn.qm"));
        if (chinese && m_ready)
            qApp->installTranslator(&m_translator);
        m_ready = m_ready && mestra::ThemeManager::setCurrentTheme(theme);
    }
    ~ReviewLook()
    {
        qApp->removeTranslator(&m_translator);
        mestra::ThemeManager::setCurrentTheme(QStringLiteral("default"));
    }
    bool isReady() const { return m_ready; }

    // Shows widget at size, saves its picture to file and hides it again.
    static bool grab(QWidget *widget, const QSize &size, const QString &file)
    {
        widget->resize(size);
        widget->show();
        const bool saved = QTest::qWaitForWindowExposed(widget) && widget->grab().save(file);
        widget->hide();
        return saved;
    }

private:
    QTranslator m_translator;
    bool m_ready = false;
};
