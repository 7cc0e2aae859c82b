#pragma once

#include "editor/kn.h"
#include "frame/plovaglobal.h"

#include <QString>
#include <QWidget>

// The statement builder panel beside the program text. This panel is still empty: it follows
// the module and the line the editor hands it and builds nothing yet.
class PLOVA_EXPORT KNEmpression : public QWidget
{
    Q_OBJECT
public:
    explicit KNEmpression(QWidget *parent = nullptr);

    QString module() const { return m_module; }
    QString statement() const { return m_statement; }

public slots:
    // The module open in the editor (its base name).
    void setModule(const QString &module);
    // The line under the editor's cursor.
    void analyseStatement(const QString &statement);

signals:
    void empressionBuilded(QString empression, bool is_replace, KN::EmpressionType type);
    void statementAdded(QString statement, int line);

private:
    QString m_module;
    QString m_statement;
};
