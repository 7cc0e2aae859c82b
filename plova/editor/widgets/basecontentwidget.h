#pragma once

#include "frame/plovaglobal.h"
#include "language/kndefines.h"

#include <QString>
#include <QWidget>

// What every parameter editor of the program editor is: the editors of whole instructions,
// of the calculation groups and of one variable value, and the small value items they are
// built of. An editor loads its fields from a statement or literal, builds the text back,
// checks its fields (telling the user where the editor does) and reloads its choice lists.
class PLOVA_EXPORT BaseContentWidget : public QWidget
{
    Q_OBJECT
public:
    explicit BaseContentWidget(QWidget *parent = nullptr);

signals:
    // The user asks for a new variable of this type.
    void CreateVar(KNDefines::DataType var_type);
    // Insert this statement at once; line -1 is the cursor's line.
    void ForceInsert(QString str, int line);
    void ForceInsert(QString str);

public slots:
    virtual void setValue(const QString &text);
    // The statement or literal of the current fields; empty when it cannot be built.
    virtual QString value() const = 0;
    virtual bool check();
    // The check for a text that will replace the current line.
    virtual bool check(bool replacing);
    virtual void refresh();
};
