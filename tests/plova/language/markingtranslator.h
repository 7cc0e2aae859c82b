#ifndef TESTS_PLOVA_LANGUAGE_MARKINGTRANSLATOR_H
#define TESTS_PLOVA_LANGUAGE_MARKINGTRANSLATOR_H

#include <QTranslator>

// A translator that answers every text of one context with the text in angle brackets, so
// that a test sees which texts went through translation and in which context.
class MarkingTranslator : public QTranslator
{
public:
    explicit MarkingTranslator(const char *context)
        : m_context(context)
    {
    }

    static QString marked(const QString &text)
    {
        return QLatin1Char('<') + text + QLatin1Char('>');
    }

    QString translate(const char *context, const char *sourceText, const char *,
                      int) const override
    {
        if (qstrcmp(context, m_context) != 0)
            return QString();
        return marked(QString::fromUtf8(sourceText));
    }

    bool isEmpty() const override { return false; }

private:
    const char *m_context;
};

#endif
