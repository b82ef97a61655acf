var n = 1;
if (n > 0) { n++; }
switch (n) { case 2: break; default: n = [1, {a: 2}]; }
return n;
