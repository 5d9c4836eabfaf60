// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's start-up, the same for the program and for the window
// tests: the application's icon, then the three windows, the exercise
// window first so that it is the main form. Needs the application object.
void createForms();
