// The keys that edit text.
#include "foundation/EditKeys.h"

int IsEditKey(UINT key) {
  if (key >= 48 && key <= 90) return 1;  // digits, letters and the codes between them
  switch (key) {
    case 8:   // Backspace
    case 9:   // Tab
    case 13:  // Enter
    case 32:  // Space
    case 46:  // Delete
      return 1;
    default:
      break;
  }
  if (key >= 96 && key <= 111) return 1;   // keypad digits and operators
  if (key >= 186 && key <= 192) return 1;  // punctuation
  if (key >= 219 && key <= 226) return 1;  // brackets, backslash, quote and further keys
  return 0;
}
