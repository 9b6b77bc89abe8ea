#pragma once

// The EU flag for the passport labels, drawn from its geometry: a 3:2 rectangle, twelve
// five-pointed stars upright on a circle whose radius is a third of the height, each star
// with an outer radius of an eighteenth of the height.

#include <QImage>
#include <QString>

// Colour: gold stars on blue. Black and white: black stars on white inside a black frame.
QImage NakresliVlajkuEU(int aVyska, bool aBarevna);

// Writes both pictures (PasyVlajkaEU-BY.png in colour, PasyVlajkaEU.png in black and white)
// into the folder. Throws tChyba when a file cannot be written.
void UlozVlajkyEU(const QString& aSlozka);
