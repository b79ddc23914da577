// Keeps the library non-empty until the shell sources land.
