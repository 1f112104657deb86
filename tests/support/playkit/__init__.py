"""The whole-program tests' Python kit, shared by every edition's drivers:
the word-typing loop (wordloop), typing any text on an X server (xkeys)
and the check of the saved record line (record). wordloop and record need
no X server."""
