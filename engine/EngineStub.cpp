// Keeps the library non-empty until the engine sources land.
