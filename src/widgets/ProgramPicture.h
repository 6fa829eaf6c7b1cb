// The program's icon and the picture that the login window shows, drawn in
// code so the program needs no image files.
#pragma once

#include <QIcon>
#include <QPixmap>

QIcon programIcon();
// 305 by 136 pixels: the program's name over a small price line.
QPixmap programPicture();
