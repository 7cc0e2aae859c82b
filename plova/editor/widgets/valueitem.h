#pragma once

#include "editor/widgets/basecontentwidget.h"

#include <QStringList>

class KNEmpression;
class QBoxLayout;
class QComboBox;
class QLabel;
class QObject;
class QValidator;

// What the six value items share: the field's label, its argument parts, the name used in
// messages, the row or column they are laid out in, and the statement builder they belong
// to (for their name lists).
class PLOVA_EXPORT ValueItem : public BaseContentWidget
{
    Q_OBJECT
public:
    // The item of a template field's kind ("ce", "chb", "cmb", "dspn", "edt", "spn", exact
    // case); null for any other kind. horizontal puts the label left of the editor (the
    // check box and constant items are always laid out in a row).
    static ValueItem *create(const QString &kind, const QString &label, const QString &args,
                             bool horizontal, QWidget *parent);

    // A validator that accepts a whole text matching the language's pattern stored under
    // the key, or one or more Latin-1 characters for an empty key.
    static QValidator *patternValidator(const QString &key, QObject *parent);
    // Double quotes, apostrophes and dollar signs end a statement's text or a template field.
    static bool hasStatementBreakers(const QString &text);
    // New entries for a list, keeping the current text: in the edit field of an editable
    // list, else as the current entry when it is still there (the first entry otherwise).
    static void refill(QComboBox *list, const QStringList &entries);

    // The label lower-cased without ":" ("Byte:" gives "byte").
    QString itemName() const;
    QString label() const { return m_label; }

protected:
    ValueItem(const QString &label, const QString &args, bool horizontal, QWidget *parent);

    // The argument text split at ",", empty parts kept; an empty text gives one empty part.
    const QStringList &parts() const { return m_parts; }
    QString part(int i) const { return m_parts.value(i); }
    QBoxLayout *box() const { return m_box; }
    QLabel *labelWidget() const { return m_lblLabel; }
    // The builder panel holding this item, else the first one registered; null when none.
    KNEmpression *builder() const;
    // Tells the user, as the item.
    void report(const QString &level, const QString &text) const;

private:
    QString m_label;
    QStringList m_parts;
    QBoxLayout *m_box;
    QLabel *m_lblLabel;
};
