// Placeholder until the front-end is written.
int main() { return 0; }
