function Breakout()
{
  }; ranAtLoad = 1; function Other() {
}