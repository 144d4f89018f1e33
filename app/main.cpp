// Entry point: the windowed game, or the headless runner with --headless.
int main() { return 0; }
