// Starting the font system ahead of its first use.
#pragma once

// Starts the font system now (it reads its configuration and its lists of installed fonts), so that
// the first text measured or drawn later need not wait for it. Any thread; changes no result.
void PrepareFonts();
