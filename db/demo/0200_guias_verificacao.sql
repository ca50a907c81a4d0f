-- Demo data of the verification of receipts against the insurers' control guides. The car contract
-- AU-2025-0004410 (Atlântida, 101) has a guide of its own: a free line carrying the number of its
-- premium receipt 2026000405, so that verifying that receipt takes the line at once; a line already
-- verified and linked to its claim receipt I-2026-0052; three free lines whose numbers hold the key
-- of premium receipt 2026000406 and one holding the key of claim receipt I-2026-0053 (0053), so that
-- verifying those receipts opens the chooser. A guide of another insurer (Lusitânia, 102) carries a
-- line with the number 2026000405 too, never matched for Atlântida's receipts, and a free line of its
-- own receipt 2024000026. The home contract AT-2024-000377 (103) has no guide line at all: its
-- receipts are verified on the receipt itself.
INSERT INTO tbGuias (seguradora_id, guia_no, data) VALUES (101, 'G-2026-0015', CONVERT(DATETIME,'2026-06-30 00:00:00',102))
INSERT INTO tbGuias (seguradora_id, guia_no, data) VALUES (102, 'G-2026-0107', CONVERT(DATETIME,'2026-07-10 00:00:00',102))
GO
INSERT INTO tbGuias_Details (guia_id, apolice_no, recibo_no, premio_total)
SELECT guia_id, 'AU-2025-0004410', '2026000405', 103.40 FROM tbGuias WHERE guia_no = 'G-2026-0015'
INSERT INTO tbGuias_Details (guia_id, apolice_no, recibo_no, premio_total)
SELECT guia_id, 'AU-2025-0004410', 'ATL/2026000406', 103.40 FROM tbGuias WHERE guia_no = 'G-2026-0015'
INSERT INTO tbGuias_Details (guia_id, apolice_no, recibo_no, premio_total)
SELECT guia_id, 'AU-2025-0004410', '2026000406-01', 103.40 FROM tbGuias WHERE guia_no = 'G-2026-0015'
INSERT INTO tbGuias_Details (guia_id, apolice_no, recibo_no, premio_total)
SELECT guia_id, 'AU-2025-0004410', 'R 2026000406', 51.70 FROM tbGuias WHERE guia_no = 'G-2026-0015'
INSERT INTO tbGuias_Details (guia_id, apolice_no, recibo_no, premio_total)
SELECT guia_id, 'AU-2025-0004410', 'ATL/I-0053', NULL FROM tbGuias WHERE guia_no = 'G-2026-0015'
INSERT INTO tbGuias_Details (guia_id, apolice_no, recibo_no, recibo_id, recibo_verified, recibo_verified_by, recibo_verified_date)
SELECT g.guia_id, 'AU-2025-0004410', r.recibo_no, r.recibo_id, 1, 'sa', CONVERT(DATETIME,'2026-07-02 10:15:00',102)
    FROM tbGuias g, tbClientes_Rarireze_Recibos r WHERE g.guia_no = 'G-2026-0015' AND r.recibo_no = 'I-2026-0052'
INSERT INTO tbGuias_Details (guia_id, apolice_no, recibo_no, premio_total)
SELECT guia_id, 'AU-2024-0002210', '2026000405', 88.00 FROM tbGuias WHERE guia_no = 'G-2026-0107'
INSERT INTO tbGuias_Details (guia_id, apolice_no, recibo_no, premio_total)
SELECT guia_id, 'AU-2024-0002210', '2024000026', 4380.00 FROM tbGuias WHERE guia_no = 'G-2026-0107'
GO
