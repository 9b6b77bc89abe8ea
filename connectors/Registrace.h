#pragma once

class tRegistrovaneEshopy;

// Every connector registers its shop type here, once, at program start.
void RegistrujEshopy(tRegistrovaneEshopy& aRegistr);
