// The game's entry point; the command line and loop come with the runtime.
int main() { return 0; }
