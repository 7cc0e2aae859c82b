/*
 * Builds the JSON records point tests start from. numbers() turns a list of doubles into a JSON
 * array, and point() nests it into a record with the given name and property, id 0, every
 * coordinate zero, empty tool and wobj, and only q1 of the quaternion set to 1.
 */
#pragma once

// What the point tests build their fixtures with.

#include <QJsonArray>
#include <QJsonObject>

#include <initializer_list>

namespace pointrecords {

// Keeps the order of values; an empty list gives an empty array.
inline QJsonArray numbers(std::initializer_list<double> values)
{
    QJsonArray array;
    for (double v : values)
        array.append(v);
    return array;
}

// A point record as the template shapes it.
inline QJsonObject point(const QString &name, const QString &property)
{
    // Array lengths follow the template: external_joint and extern_pos have six entries, inner_pos
    // seven.
    return QJsonObject{
        {"id", 0},
        {"name", name},
        {"description", ""},
        {"property", property},
        {"cartesian",
         QJsonObject{
             {"conf", QJsonObject{{"cf1", 0}, {"cf2", 0}, {"cf3", 0}, {"cf4", 0}, {"cf5", 0},
                                  {"cf6", 0}, {"cf7", 0}, {"cfx", 0}}},
             {"external_joint", numbers({0, 0, 0, 0, 0, 0})},
             {"pose",
              QJsonObject{{"elb", 0.0},
                          {"frame",
                           QJsonObject{{"pos", QJsonObject{{"x", 0.0}, {"y", 0.0}, {"z", 0.0}}},
                                       {"ori", QJsonObject{{"euler", QJsonObject{{"a", 0.0},
                                                                                 {"b", 0.0},
                                                                                 {"c", 0.0}}},
                                                           {"quaternion",
                                                            QJsonObject{{"q1", 1.0},
                                                                        {"q2", 0.0},
                                                                        {"q3", 0.0},
                                                                        {"q4", 0.0}}}}}}}}}}},
        {"joint", QJsonObject{{"inner_pos", numbers({0, 0, 0, 0, 0, 0, 0})},
                              {"extern_pos", numbers({0, 0, 0, 0, 0, 0})}}},
        {"coordinate", QJsonObject{{"tool", ""}, {"wobj", ""}}},
    };
}

} // namespace pointrecords
