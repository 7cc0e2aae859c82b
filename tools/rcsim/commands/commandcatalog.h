#ifndef RCSIM_COMMANDCATALOG_H
#define RCSIM_COMMANDCATALOG_H

#include <mestra/controllerschema.h>

#include <QJsonObject>
#include <QStringList>

namespace rcsim {

// The commands of the embedded controller protocol schema, by their dotted names, and the
// controller state template. Samples are handed out in the shapes the controller really
// sends: where the state template fixes an array's length (7 joints, 7 torques, 3 positions),
// a sample array of the same name is cut or padded to it.
class CommandCatalog
{
public:
    static const QString &schemaPath();
    static const QString &stateTemplatePath();

    CommandCatalog();

    bool isValid() const;
    QStringList names() const; // sorted
    bool contains(const QString &name) const;
    QJsonObject command(const QString &name) const;
    // The "data" of a part ("request", "response" or "notify"), shaped as described above.
    QJsonObject sample(const QString &name, const QString &part) const;
    QJsonObject stateTemplate() const;

private:
    QJsonObject shaped(QJsonObject data) const;

    mestra::ControllerSchema m_schema;
    QJsonObject m_state;
};

} // namespace rcsim

#endif // RCSIM_COMMANDCATALOG_H
