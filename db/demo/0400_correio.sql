-- Demo data: the mail settings (module 451) point at the demo's mail sink, lumeno-mailsink on
-- localhost port 2525, without login and without TLS (no "FXTLS" row).
INSERT INTO tbConfig (variavel, valor, module_id) VALUES ('FXServidor', 'localhost', 451)
GO
INSERT INTO tbConfig (variavel, valor, module_id) VALUES ('FXTCPPort', '2525', 451)
GO
INSERT INTO tbConfig (variavel, valor, module_id) VALUES ('FXEmissor', 'Lumeno Seguros (demonstração)', 451)
GO
INSERT INTO tbConfig (variavel, valor, module_id) VALUES ('FXEmissorEmail', 'apolices@lumeno-demo.pt', 451)
GO
INSERT INTO tbConfig (variavel, valor, module_id) VALUES ('FXUsername', '', 451)
GO
INSERT INTO tbConfig (variavel, valor, module_id) VALUES ('FXPassword', '', 451)
GO
