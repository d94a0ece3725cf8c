#pragma once

#include <QList>
#include <QString>

// One change a profile makes to the environment of the program it starts.
struct EnvironmentChange
{
    QString name;
    QString value; // unused when unset
    bool unset = false;

    bool operator==(const EnvironmentChange &other) const
    {
        return name == other.name && value == other.value && unset == other.unset;
    }
};

// Where and with what a started program runs, beyond the tool's own: empty
// means the tool's working folder and environment unchanged.
struct StartPlace
{
    QString workingFolder; // absolute; empty: the tool's own
    // Applied in order over the tool's environment: a later change of a name
    // wins over an earlier one.
    QList<EnvironmentChange> environment;

    bool isEmpty() const { return workingFolder.isEmpty() && environment.isEmpty(); }
};
