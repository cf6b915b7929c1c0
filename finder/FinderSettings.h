#pragma once
// Where the finder keeps what it remembers between runs (the search, its
// order and columns, the window's size, the folder of the last file): the
// user's config folder, norvessa/norvessa-finder.conf.

#include <QSettings>

inline QSettings FinderSettings() { return {QSettings::NativeFormat, QSettings::UserScope, "norvessa", "norvessa-finder"}; }
