"""The whole-program tests' Python kit, shared by every edition's drivers
and the benchmarks: the processes of a run, recorded and stopped by PID
(processes), a private X server (xserver), the word-typing loop (wordloop),
typing any text on an X server (xkeys) and the check of the saved record
line (record). processes, wordloop and record need no X server."""
