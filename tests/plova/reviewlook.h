#pragma once

// What the screenshots for review are taken in: each theme of the station, one of them with
// the Chinese texts. A test's grabsForReview_data() calls addRows(); its grabsForReview()
// holds a ReviewLook for the row while it builds and grabs its pages (made after it, so
// that their texts come in its language), and the look is undone when it goes.

#include "wholetexts.h"

#include <mestra/thememanager.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDirIterator>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QSet>
#include <QTabBar>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTranslator>
#include <QWidget>
#include <QXmlStreamReader>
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
        m_chinese = chinese;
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

    // What a person would find wrong in the picture of widget, shown now: texts cut, and
    // texts of the station's catalogues in the other language than the row's. Some text of
    // the catalogues must show in the row's language, or the check would prove nothing.
    QStringList faults(const QWidget *widget, const QString &where) const
    {
        // Layouts settle before sizes are compared.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const Catalogue &catalogue = stationCatalogue();
        QStringList found = cutTexts(widget, where);
        int inLanguage = 0;
        for (const QString &text : shownTexts(widget)) {
            const bool english = catalogue.translated.contains(text);
            const bool chinese = catalogue.translations.contains(text);
            if (m_chinese ? chinese : english)
                ++inLanguage;
            else if (m_chinese ? english : chinese)
                found << where + QLatin1String(": not in the row's language: ") + text;
        }
        if (inLanguage == 0)
            found << where + QLatin1String(": no text of the station's catalogues shows");
        return found;
    }

    // Shows widget at size, checks it (faults()), saves its picture to file and hides it
    // again: the faults, or that no picture was saved.
    QStringList look(QWidget *widget, const QSize &size, const QString &file,
                     const QString &where) const
    {
        widget->resize(size);
        widget->show();
        QStringList found;
        if (!QTest::qWaitForWindowExposed(widget))
            found << where + QLatin1String(": not shown");
        found << faults(widget, where);
        if (!widget->grab().save(file))
            found << where + QLatin1String(": no picture saved to ") + file;
        widget->hide();
        return found;
    }

private:
    // The English sources that the catalogues translate otherwise, and their translations.
    struct Catalogue {
        QSet<QString> translated;
        QSet<QString> translations;
    };

    static const Catalogue &stationCatalogue()
    {
        static const Catalogue catalogue = readCatalogues();
        return catalogue;
    }

    // Every "*_cn.ts" of the station's module library, found from the test's source folder.
    static Catalogue readCatalogues()
    {
        Catalogue catalogue;
        QDir root(qEnvironmentVariable("DORAL_TEST_SOURCE_DIR"));
        while (!root.exists(QStringLiteral("plova/frame/language")) && root.cdUp()) {
        }
        QDirIterator files(root.filePath(QStringLiteral("plova")), {QStringLiteral("*_cn.ts")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            QXmlStreamReader xml(&file);
            QString source;
            while (!xml.atEnd()) {
                if (xml.readNext() != QXmlStreamReader::StartElement)
                    continue;
                if (xml.name() == QLatin1String("source")) {
                    source = xml.readElementText();
                } else if (xml.name() == QLatin1String("translation")) {
                    const QString translation = xml.readElementText();
                    if (!translation.isEmpty() && translation != source) {
                        catalogue.translated.insert(source);
                        catalogue.translations.insert(translation);
                    }
                }
            }
        }
        // A text that is both (a word left as it is in one place) proves nothing either way.
        const QSet<QString> both = catalogue.translated & catalogue.translations;
        catalogue.translated -= both;
        catalogue.translations -= both;
        return catalogue;
    }

    // The texts a person sees below widget: buttons, labels, group titles, tabs and the
    // headers of lists and tables.
    static QStringList shownTexts(const QWidget *widget)
    {
        QStringList texts;
        const auto add = [&texts](QString text) {
            if (Qt::mightBeRichText(text))
                text = QTextDocumentFragment::fromHtml(text).toPlainText();
            text.remove(QLatin1Char('&'));
            text = text.trimmed();
            if (!text.isEmpty())
                texts << text;
        };
        for (const QAbstractButton *button : widget->findChildren<QAbstractButton *>()) {
            if (button->isVisible())
                add(button->text());
        }
        for (const QLabel *label : widget->findChildren<QLabel *>()) {
            if (label->isVisible())
                add(label->text());
        }
        for (const QGroupBox *box : widget->findChildren<QGroupBox *>()) {
            if (box->isVisible())
                add(box->title());
        }
        for (const QTabBar *bar : widget->findChildren<QTabBar *>()) {
            for (int i = 0; bar->isVisible() && i < bar->count(); ++i)
                add(bar->tabText(i));
        }
        for (const QHeaderView *header : widget->findChildren<QHeaderView *>()) {
            if (!header->isVisible() || !header->model())
                continue;
            for (int i = 0; i < header->count(); ++i) {
                if (!header->isSectionHidden(i))
                    add(header->model()->headerData(i, header->orientation()).toString());
            }
        }
        return texts;
    }

    QTranslator m_translator;
    QString m_theme;
    bool m_chinese = false;
    bool m_ready = false;
};
