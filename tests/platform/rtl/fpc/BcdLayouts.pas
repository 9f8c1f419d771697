{ Prints the packed form of the decimals that FMTBcdTest.cpp checks, as Free Pascal's fmtbcd unit
  makes them. Run: fpc -l- -v0 BcdLayouts.pas && ./BcdLayouts }
{$mode delphi}
program BcdLayouts;

uses SysUtils, FmtBCD;

procedure Dump(const Name: string; const B: TBCD);
begin
  WriteLn(Name, ': ', B.Precision, ' ', IntToHex(B.SignSpecialPlaces, 2), ' ', IntToHex(B.Fraction[0], 2),
    IntToHex(B.Fraction[1], 2), IntToHex(B.Fraction[2], 2), ' "', BCDToStr(B), '"');
end;

var B: TBCD; C: Currency;
begin
  Dump('123.45', StrToBCD('123.45'));
  Dump('-0.05', StrToBCD('-0.05'));
  Dump('1.500', StrToBCD('1.500'));
  Dump('0100', StrToBCD('0100'));
  Dump('1e3', StrToBCD('1e3'));
  Dump('0', StrToBCD('0'));
  Dump('2.5E-2', StrToBCD('2.5E-2'));
  CurrToBCD(1.5, B); Dump('Currency 1.5', B);
  BCDToCurr(StrToBCD('1.23456'), C); WriteLn('BCDToCurr(1.23456) ', CurrToStr(C));
  WriteLn('BCDCompare 1.5,1.50 ', BCDCompare(StrToBCD('1.5'), StrToBCD('1.50')));
end.
