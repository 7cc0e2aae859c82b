#pragma once

// What the screenshots for review are taken in: each theme of the station, one of them with
// the Chinese texts. A test's grabsForReview_data() calls addRows(); its grabsForReview()
// holds a ReviewLook for the row while it builds and grabs its pages (made after it, so
// that their texts come in its language), and the look is undone when it goes.

#include <mestra/thememanager.h>

#include <QApplication>
#include <QTranslator>
#include <QWidget>
#include <QtTest>

class ReviewLook
{
public:
    static void addRows()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("chinese");
        QTest::newRow("default") << QStringLiteral("default") << false;
        QTest::newRow("win7 cn") << QStringLiteral("win7") << true;
    }

    // The look of the current row.
    ReviewLook()
    {
        QFETCH(QString, theme);
        QFETCH(bool, chinese);
        m_theme = theme;
        m_ready = !chinese
                  || m_translator.load(QStringLiteral(":/plova/language/plova_cn.qm"));
        if (chinese && m_ready)
            qApp->installTranslator(&m_translator);
        m_ready = m_ready && mestra::ThemeManager::setCurrentTheme(theme);
    }
    ~ReviewLook()
    {
        qApp->removeTranslator(&m_translator);
        mestra::ThemeManager::setCurrentTheme(QStringLiteral("default"));
    }
    ReviewLook(const ReviewLook &) = delete;
    ReviewLook &operator=(const ReviewLook &) = delete;

    bool isReady() const { return m_ready; }
    QString theme() const { return m_theme; }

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
    QString m_theme;
    bool m_ready = false;
};
