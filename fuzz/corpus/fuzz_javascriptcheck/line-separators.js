function L() {
  /* one two  */ // three  four;  return 1;
}
