function F(a, b = 1, [c], ...d) { return a; }
